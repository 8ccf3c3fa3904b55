// The fonts' DPI set to the controls' where the toolkit does not scale.
#include "fontsatcontrolsdpi.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void keepFontsAtControlsDpi()
{
    // As the toolkit reads the switch: a number, and off when it is 0.
    bool number = false;
    const int scaling = qEnvironmentVariableIntValue("QT_ENABLE_HIGHDPI_SCALING", &number);
    if (number && scaling == 0 && !qEnvironmentVariableIsSet("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
}

} // namespace platform
