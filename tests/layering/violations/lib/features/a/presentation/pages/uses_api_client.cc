#include "core/network/api_client_provider.h"
