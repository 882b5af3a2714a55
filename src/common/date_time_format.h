#pragma once
// Date and time texts from user-written patterns, in the pattern language
// the program's settings have always used (letters matched without regard
// to case):
//   yy yyyy       year, two or four digits
//   m mm mmm mmmm month: number, two digits, short name, long name
//                 (right after an hour: minutes)
//   d dd ddd dddd day: number, two digits, short weekday, long weekday
//   ddddd         the date as yyyy-mm-dd; dddddd the long date
//   h hh n nn s ss z zzz   hours, minutes, seconds, milliseconds
//   am/pm a/p ampm         12-hour clock and its marker
//   c             date and time; t tt  the time as hh:nn / hh:nn:ss
//   /  :          the date separator '-' and the time separator ':'
//   "text" 'text' literal text; any other character stands for itself
#include <QDateTime>
#include <QString>

QString format_date_time(const QString &pattern, const QDateTime &when);
