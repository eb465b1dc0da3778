#include "platform/json/json_values.h"
