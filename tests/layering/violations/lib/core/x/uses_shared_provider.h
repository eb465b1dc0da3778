#include "shared/providers/notification_provider.h"
