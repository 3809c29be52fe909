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
    std::vector<std::uint8_t> bytes() const
    {
        return std::vector<std::uint8_t>(ed.doc.bytes(), ed.doc.bytes() + ed.doc.length);
    }
};

} // namespace kx::test
