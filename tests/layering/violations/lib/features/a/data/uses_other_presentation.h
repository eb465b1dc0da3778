#include "features/b/presentation/pages/b_page.h"
