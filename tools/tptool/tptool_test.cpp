// An empty main: the program does nothing and returns 0.
int main(){}
