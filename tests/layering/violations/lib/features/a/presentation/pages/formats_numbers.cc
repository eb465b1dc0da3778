#include "platform/json/number_text.h"
// The JSON answer is read in data/, not here.
