// The look the game keeps on every desktop, under the name that
// window/form.cpp includes: see mends/designedlookunderthemes.h.
#pragma once

#include "mends/designedlookunderthemes.h"
