#include "app/MouseInput.h"
