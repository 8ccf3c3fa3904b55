// Program start: what the toolkit needs before the first window is shown.
#pragma once

class QApplication;

namespace platform {

// Names the application and its version, sets the program's icon and the
// toolkit's default font, brings in the program's own faces for the designed
// fonts that the system lacks (see setUpFonts()), and loads the toolkit's
// Russian texts.
void setUpApplication(QApplication &app);

} // namespace platform
