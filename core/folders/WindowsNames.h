#pragma once

// Which lines of a list name no folder that Windows can have. Win32 quietly rewrites such
// names instead of refusing them: it drops blanks and dots at the end of a name (so "b "
// and "b." would make, or remove, the folder "b"), opens a device for CON, NUL, COM1, ...
// whatever extension follows, and reads ":" as the start of an alternate data stream. A
// line with such a name is refused as a whole before any system call, so that neither
// Create nor Undo ever acts on a folder other than the one the line names.
//
// The check is plain text and runs on every platform; only the Windows build applies it.

#include <string_view>

namespace tesselmo {

enum class WindowsNameFault {
    None,
    TrailingBlankOrDot, // a name ending in " " or "."
    ReservedDevice,     // CON, PRN, AUX, NUL, COM1-9, LPT1-9, CONIN$, CONOUT$, with any extension
    ForbiddenCharacter, // a control character or one of < > : " | ? *
};

// The first fault of the names in a line, which may name sub-folders with "\" or "/". The
// steps "." and ".." are not names and are left to the path's own rules; empty names
// (doubled separators) are too.
WindowsNameFault CheckWindowsLine(std::string_view line);

} // namespace tesselmo
