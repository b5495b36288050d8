// Writes the desktop key file (the whole desktop key set, then the built-in keys still free)
// to the path given; the build ships it as desktop.key in the data directory.
#include "editor/keys/key_file.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_desktop_key FILE\n");
        return 2;
    }
    std::string why;
    if (!vx::keys::write_key_file(argv[1], vx::keys::desktop_key_table(), &why)) {
        std::fprintf(stderr, "make_desktop_key: %s: %s\n", argv[1], why.c_str());
        return 1;
    }
    return 0;
}
