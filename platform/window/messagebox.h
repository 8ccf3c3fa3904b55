// The message boxes of the game: the toolkit's, with an «ОК» of their own.
#pragma once

#include "services/services.h"

namespace platform {

class QtMessageBoxes : public MessageBoxes {
public:
    void show(QWidget *parent, const QString &text, MessageIcon icon, const QString &title) override;
};

} // namespace platform
