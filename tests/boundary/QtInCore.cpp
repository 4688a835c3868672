// Must not compile: the core library offers no Qt include path.
#include <QString>

int main() {
    return static_cast<int>(QString().size());
}
