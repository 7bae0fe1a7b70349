// The player control as a script uses it: created by its class id, a movie given by its file
// path, properties read and written by name. Arguments: the movie's path. Each finding is one
// line; the last line says "done" when the script ran to its end.
var classId = "{B99573B3-96E3-460E-93C1-4ABB5388A57E}";

// The "new:" moniker makes an object of a class id. JScript binds it with GetObject; an engine
// that has no GetObject (Wine's JScript answers E_NOTIMPL) can still have the moniker bound
// by the Script Control's VBScript, whose GetObject is the same binding. The object is ours
// to drive from here on either way.
function CreateByClassId(id) {
    try {
        var made = GetObject("new:" + id);
        WScript.Echo("CreatedBy=GetObject");
        return made;
    } catch (e) {
        if ((e.number >>> 0) != 0x80004001) throw e;
    }
    var control = new ActiveXObject("MSScriptControl.ScriptControl");
    control.Language = "VBScript";
    var made = control.Eval('GetObject("new:' + id + '")');
    WScript.Echo("CreatedBy=ScriptControl");
    return made;
}

var player = CreateByClassId(classId);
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
