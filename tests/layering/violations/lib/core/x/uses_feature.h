#include "features/farms/farms_routes.h"
