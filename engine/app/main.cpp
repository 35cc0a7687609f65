// The game program. Start-up grows here as the engine comes together.
int main(int, char**)
{
    return 0;
}
