#pragma once
// Values typed into the data inspector: they overwrite the bytes it reads,
// as typing in overwrite mode does, one undo step each.

#include "core/data_inspector.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace kx {

struct Editor;
struct ViewState;

// The inspector's own switches, stored as values of their own.
struct InspectorSettings {
    bool shown = false;
    bool onLeft = false; // beside the view on its left, else on its right
    bool bigEndian = false;
};

// The offset the inspector reads: the selection's start, else the caret.
std::int32_t inspectorOffset(const ViewState& view);

// Overwrites the bytes at the offset as one undo step; the caret goes
// there and the selection collapses. Refused, changing nothing, while the
// document is edit-prohibited, for bytes past its end, or when the journal
// cannot grow.
bool overwriteAt(Editor& ed, std::int32_t offset, std::span<const std::uint8_t> bytes);

// A value typed into a field and entered, at the inspector's offset; a
// value that does not parse or fit, or is refused, beeps and changes nothing.
bool enterInspectorValue(Editor& ed, InspectorField field, std::string_view text, bool bigEndian);

} // namespace kx
