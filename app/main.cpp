// kavrelapp: Kavrel's desktop program.
#include "modMAIN.h"

int main(int argc, char *argv[]) {
    return kavrel::KavrelMain(argc, argv);
}
