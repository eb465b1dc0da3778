#include "platform/json/json_fields.h"
