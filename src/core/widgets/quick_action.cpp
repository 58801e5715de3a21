#include "core/widgets/quick_action.h"

#include "moc_quick_action.cpp"
