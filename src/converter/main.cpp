#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Usage: spindora_logconv <daily result log> <output workbook> <template workbook>\n");
    return 0;
}
