#pragma once

#include <render/Scene.h>
