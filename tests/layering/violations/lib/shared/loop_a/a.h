#include "shared/loop_b/b.h"
