#include "features/a/presentation/widgets/a_card.h"
