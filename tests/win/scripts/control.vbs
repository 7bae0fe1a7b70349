' The player control as a script uses it: created by its ProgID, a movie given by its file
' path, properties read and written by name. Arguments: the movie's path. Each finding is
' one line; the last line says "done" when the script ran to its end.
Option Explicit

Dim player, started, background
Set player = CreateObject("Tessaly.SwfPlayer")
player.Movie = WScript.Arguments(0)
' The script host cannot sleep: poll, with a limit.
started = Timer
Do While player.ReadyState <> 4 And Timer - started < 20
Loop
WScript.Echo "ReadyState=" & player.ReadyState
WScript.Echo "PercentLoaded=" & player.PercentLoaded()
WScript.Echo "TotalFrames=" & player.TotalFrames
WScript.Echo "FrameNum=" & player.FrameNum
player.BackgroundColor = &H2080C0
background = player.BackgroundColor
WScript.Echo "BackgroundColor=" & Hex(background)
WScript.Echo "Movie=" & player.Movie
WScript.Echo "done"
