// A program with undefined behaviour at its end: a signed overflow that
// only the count of its arguments decides, so the compiler cannot see it.
#include <climits>

int main(int argc, char **)
{
    int waarde = INT_MAX;
    waarde += argc;
    return waarde == 0;
}
