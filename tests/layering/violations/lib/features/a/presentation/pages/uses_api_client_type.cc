#include "core/network/api_client.h"
