#pragma once

#include "core/../render/Scene.h"
