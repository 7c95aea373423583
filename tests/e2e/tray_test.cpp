#include "wrax_app.h"
