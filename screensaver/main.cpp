// The screensaver launcher.
int main(int, char**)
{
    return 0;
}
