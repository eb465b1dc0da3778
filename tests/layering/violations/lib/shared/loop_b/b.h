#include "shared/loop_a/a.h"
