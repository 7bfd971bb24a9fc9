#include "app/GameView.h"
