<?php
//--- PHP page script setup ---------------------
$_PAGE["title"]="Feedback";
$_PAGE["name_of_script"]="Feedback";
// $_PAGE["submit_url_path"]=$SERVER_NAME.$SCRIPT_NAME;
$_PAGE["submit_url_path"]="";
// $_PAGE["storno_url_path"]=$HTTP_REFERER;
$_PAGE["storno_url_path"]="../";
//-----------------------------------------------
?>
<html>
<head>
 <title><?php echo $_PAGE["title"]; ?></title>
  <!--  This form is createt whit Tarvel  Version: 2.0 
  https://tarvel.example/   Generated page script, edit it freely. -->
   
   
</head>
<body>
<div align="">
<H1><?php echo $_PAGE["name_of_script"]; ?></H1>
<hr>
<?php

include "function.php";

$_VISIBLE_FORM=true;
if(isset($_POST["Submit_form"])){
$_ERROR="";
//-------- Message -- > $_POST["MSG"]
if($_POST["MSG"]=="") $_ERROR.="\n Field Message incorrect.";
$_POST["MSG"]=addslashes($_POST["MSG"]);
//-------- Nickname -- > $_POST["NICK"]
$_POST["NICK"]=addslashes($_POST["NICK"]);
if($_ERROR==""){
//=========== Data validation is correct ===================
 
echo htmlspecialchars($_POST["MSG"] ?? "")."\n";
echo htmlspecialchars($_POST["NICK"] ?? "")."\n";
$_VISIBLE_FORM=false;
 
echo '<script type="text/javascript" language="JavaScript">
<!--
setTimeout("document.location=\''.$_PAGE["storno_url_path"].'\'",3000);
--> 
</script>
<input type="Button" value=" OK " onclick="javascript: document.location=\''.$_PAGE["storno_url_path"].'\'">';
//==================================================
}else{
//=========== Validation is incorrect =====================
echo "<b class=error>".nl2br($_ERROR)."</b>"; }
//==================================================
}
if($_VISIBLE_FORM==true){
//=========== Default variable setup  =====================
$_POST["MSG"];
$_POST["NICK"];
//==================================================
?>
 <form action="<?php echo $_PAGE["submit_url_path"];?>" method="post">
   <table border="0">
   <tr>
    <td align="right">Message</td>
     <td><textarea  cols="40" rows="4" name=MSG><?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["MSG"] ?? "") : ($_POST["MSG"] ?? "")); ?></textarea>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Nickname</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["NICK"] ?? "") : ($_POST["NICK"] ?? "")); ?>" name=NICK type=Text>
     </td>
  </tr>
   <tr>
     <td></td><td><input type=Submit value=Submit name=Submit_form> <input type=Reset value=Reset> 
<input type="Button" value="Storno" onclick="javascript: document.location='<?php echo $_PAGE["storno_url_path"];?>'"> 
</td></tr>
   </table>
 </form>
<?php }?>
<hr>
</div>
</body>
</html>
