// Must not compile: the core's include path does not reach the Qt layer's headers.
#include "window/TextConv.h"

int main() {
    return 0;
}
