// The level picture cropping tool.
int main(int, char**)
{
    return 0;
}
