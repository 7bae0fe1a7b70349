// The player control as a script uses it: created by its versioned ProgID, a movie given by its
// file path, properties read and written by name. Arguments: the movie's path. Each
// finding is one line; the last line says "done" when the script ran to its end.
// Wine's script hosts create objects by ProgID only: the versioned one leads to the class id.
var player = new ActiveXObject("Tessaly.SwfPlayer.1");
player.Movie = WScript.Arguments(0);
// The script host cannot sleep: poll, with a limit.
var started = new Date().getTime();
while (player.ReadyState != 4 && new Date().getTime() - started < 20000) {
}
WScript.Echo("ReadyState=" + player.ReadyState);
WScript.Echo("PercentLoaded=" + player.PercentLoaded());
WScript.Echo("TotalFrames=" + player.TotalFrames);
WScript.Echo("FrameNum=" + player.FrameNum);
player.BackgroundColor = 0x2080C0;
WScript.Echo("BackgroundColor=" + player.BackgroundColor.toString(16).toUpperCase());
WScript.Echo("Movie=" + player.Movie);
WScript.Echo("done");
