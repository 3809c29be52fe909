#pragma once
// An editor wired as the main window wires it, to recording fakes, with helpers to fill the document.

#include "editor/editor.h"
#include "fakes/document_bytes.h"
#include "fakes/recording_prompts.h"
#include "fakes/recording_shell.h"
#include "fakes/recording_surface.h"
#include "fakes/temp_dir.h"
#include "shell/command_state.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx::test {

// Bytes [s, e) selected from an anchor at s, as the selection commands
// leave them; the caret at s, or at e where `caretAtEnd`.
inline void select(Editor& ed, std::int32_t s, std::int32_t e, bool caretAtEnd = false)
{
    ed.view.setCaretOffset(caretAtEnd ? e : s);
    ed.view.selectionAnchor = ed.view.selectionStart = s;
    ed.view.selectionEnd = e;
    ed.view.previousSelectionStart = s;
    ed.view.previousSelectionEnd = e;
}

struct TestEditor {
    RecordingPrompts prompts;
    RecordingShell shell;
    CommandState commands{shell};
    RecordingSurface surface;
    Editor ed{prompts, commands};

    // With a view of the given size in pixels (8 x 16 cells until a font is applied).
    explicit TestEditor(bool withView = true, int width = 640, int height = 16 * 20)
    {
        commands.attach(ed);
        if (withView) {
            ed.surface = &surface;
            surface.focusFlag = &ed.view.viewFocused;
            ed.view.viewFocused = true;
            ed.view.clientWidth = width;
            ed.view.clientHeight = height;
        }
    }

    void setBytes(const std::vector<std::uint8_t>& bytes) { setDocumentBytes(ed.doc, bytes); }
    void setBytes(const std::string& bytes) { setBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())); }
    void select(std::int32_t s, std::int32_t e, bool caretAtEnd = false) { test::select(ed, s, e, caretAtEnd); }
    std::vector<std::uint8_t> bytes() const
    {
        return std::vector<std::uint8_t>(ed.doc.bytes(), ed.doc.bytes() + ed.doc.length);
    }
};

} // namespace kx::test
