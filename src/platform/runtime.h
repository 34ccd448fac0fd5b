// Every runtime service at once, while the includers move to the part each uses.
#pragma once

#include "platform/display.h"
#include "platform/display_types.h"
#include "platform/keyboard.h"
#include "platform/palette.h"
#include "platform/program_end.h"
#include "platform/runtime_reset.h"
#include "platform/text_output.h"
#include "platform/timing.h"
