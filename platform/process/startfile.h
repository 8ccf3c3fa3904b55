// Program start: the files it reads, taken only when they are files.
#pragma once

class QString;

namespace platform {

// True when `path` is a regular file (or a link to one): a file that can be
// opened and read without waiting. Anything else there, a named pipe, a
// device, a socket or a folder, is false with one line on stderr naming it;
// nothing there is false silently, as where a package has left it out.
bool isRegularFile(const QString &path);

} // namespace platform
