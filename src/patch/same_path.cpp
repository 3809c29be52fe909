/*
 * Treats two paths as one when only ASCII letter case differs.
 */
#include "patch/same_path.h"
#include "platform/ascii.h"

namespace kx {

bool SamePath(std::string_view a, std::string_view b) { return equalIgnoringAsciiCase(a, b); }

} // namespace kx
