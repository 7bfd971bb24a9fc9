#include "../../app/MouseInput.h"
