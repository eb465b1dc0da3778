#include "shared/models/something.h"
