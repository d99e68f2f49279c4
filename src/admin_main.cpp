#include "app/AdminCommands.h"

int main(int argc, char* argv[]) {
    return adminMain(argc, argv);
}
