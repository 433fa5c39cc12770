#include <cstdio>

int main()
{
    std::puts("zadariv: the main window is not built yet; this build holds the libraries and their tests.");
    return 0;
}
