// The real services, for the program itself: the system's clock, a Mersenne
// twister, the toolkit's message boxes, the sound thread, the event loop's
// timers and the program's end, assembled.
#pragma once

#include "services/services.h"

#include <memory>

namespace platform {

class SystemServices {
public:
    SystemServices();
    ~SystemServices();
    Services &services() { return *m_services; }

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::unique_ptr<Services> m_services;
};

} // namespace platform
