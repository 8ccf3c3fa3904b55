// Program start: what the toolkit needs before the first window is shown.
#pragma once

class QApplication;

namespace platform {

// Names the application and its version, sets the program's icon, puts
// fonts with Cyrillic letters in place of the designed ones where those are
// missing, and loads the toolkit's Russian texts.
void setUpApplication(QApplication &app);

} // namespace platform
