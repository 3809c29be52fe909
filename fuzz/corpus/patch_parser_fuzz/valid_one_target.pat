*== TARGET_FILE ================
FILENAME app.exe
* FileSize: 4096 bytes
00000010: 00 01
00000011: 3C 41
