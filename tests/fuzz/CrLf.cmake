# cmake -DIN=text-with-LF -DOUT=text-with-CRLF -P CrLf.cmake
file(READ ${IN} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
