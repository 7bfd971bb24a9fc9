#include <app/MainWindow.h>
