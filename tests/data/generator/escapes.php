<?php
//--- PHP page script setup ---------------------
$_PAGE["title"]="Say \"hi\" to \$you \\ me";
$_PAGE["bgcolor"]="red\"; echo \"x";
$_PAGE["font_face"]="Times \\ \"New\" \$Roman";
$_PAGE["font_size"]="40";
$_PAGE["name_of_script"]="Say \"hi\" to \$you \\ me";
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
   
   
 <style type="text/css">
   body{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
   background-color: <?php echo $_PAGE["bgcolor"]; ?>;
   } 
  td{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
    } 
   a{
   	font-family: <?php echo $_PAGE["font_face"]; ?>; 
   	font-size: <?php echo $_PAGE["font_size"]; ?>px;
   	color: #8B8B8B;
  	text-decoration : none;
  }
  a:hover{
  	font-family: <?php echo $_PAGE["font_face"]; ?>;
  	font-size: <?php echo $_PAGE["font_size"]; ?>px;
  	color: #000000;
  	text-decoration : underline; 
  }
   b.error{
  	font-family: <?php echo $_PAGE["font_face"]; ?>;
   	font-size: <?php echo $_PAGE["font_size"]; ?>px;
   	color: Red;
  	text-decoration : none;
   }
  input{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
   } 
  textarea{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
   } 
 </style> 
</head>
<body>
<div align="Right">
<font style="font-size:<?php echo ($_PAGE["font_size"]+4);?>px;"><b><?php echo $_PAGE["name_of_script"]; ?></b></font><br><br>
<hr>
<?php

include "function.php";

$_VISIBLE_FORM=true;
if(isset($_POST["Submit_form"])){
$_ERROR="";
//-------- Question? > end -- > $_POST["Q"]
if($_POST["Q"]=="") $_ERROR.="\n Field Question?> end incorrect.";
$_POST["Q"]=addslashes($_POST["Q"]);
//-------- Choice "$\ -- > $_POST["CB"]
if($_POST["CB"]!="a\"b<c>&d") $_ERROR.="\n Field Choice \"\$\\ incorrect.";
$_POST["CB"]=addslashes($_POST["CB"]);
//-------- Num -- > $_POST["NUM"]
if($_POST["NUM"]!=3.5) $_ERROR.="\n Field Num incorrect.";
$_POST["NUM"]=addslashes($_POST["NUM"]);
//-------- Exp -- > $_POST["EXP"]
if($_POST["EXP"]!="1e3") $_ERROR.="\n Field Exp incorrect.";
$_POST["EXP"]=addslashes($_POST["EXP"]);
//-------- Neg -- > $_POST["NEG"]
if($_POST["NEG"]!="-1") $_ERROR.="\n Field Neg incorrect.";
$_POST["NEG"]=addslashes($_POST["NEG"]);
//-------- Zero -- > $_POST["ZERO"]
if($_POST["ZERO"]!="01") $_ERROR.="\n Field Zero incorrect.";
$_POST["ZERO"]=addslashes($_POST["ZERO"]);
//-------- Heslo -- > $_POST["PW"]
if($_POST["PW_A"]==""||$_POST["PW_A"]<>$_POST["PW_B"]) $_ERROR.="\n Field Heslo  incorrect.";
$_POST["PW_A"]=addslashes($_POST["PW_A"]);
//-------- Back\slash -- > $_POST["BACK"]
$_POST["BACK"]=addslashes($_POST["BACK"]);
//-------- Nought -- > $_POST["NOUGHT"]
if($_POST["NOUGHT"]!=0) $_ERROR.="\n Field Nought incorrect.";
$_POST["NOUGHT"]=addslashes($_POST["NOUGHT"]);
if($_ERROR==""){
//=========== Data validation is correct ===================
 
echo htmlspecialchars($_POST["Q"] ?? "")."\n";
echo htmlspecialchars($_POST["CB"] ?? "")."\n";
echo htmlspecialchars($_POST["NUM"] ?? "")."\n";
echo htmlspecialchars($_POST["EXP"] ?? "")."\n";
echo htmlspecialchars($_POST["NEG"] ?? "")."\n";
echo htmlspecialchars($_POST["ZERO"] ?? "")."\n";
echo str_repeat("*",preg_match_all('/[^\x80-\xBF]/',stripslashes($_POST["PW_A"] ?? "")))."<br>";
echo htmlspecialchars($_POST["BACK"] ?? "")."\n";
echo htmlspecialchars($_POST["NOUGHT"] ?? "")."\n";
$_VISIBLE_FORM=false;
 
echo '<script type="text/javascript" language="JavaScript">
<!--
setTimeout("window.close();",3000);
--> 
</script>
<input type="Button" value=" OK " onclick="javascript: window.close();">';
//==================================================
}else{
//=========== Validation is incorrect =====================
echo "<b class=error>".nl2br($_ERROR)."</b>"; }
//==================================================
}
if($_VISIBLE_FORM==true){
//=========== Default variable setup  =====================
if(!isset($_POST["Submit_form"])&&!$_POST["Q"])$_POST["Q"]='it\'s';
if(!isset($_POST["Submit_form"])&&!$_POST["CB"])$_POST["CB"]='a"b<c>&d';
if(!isset($_POST["Submit_form"])&&!$_POST["NUM"])$_POST["NUM"]='3.5';
if(!isset($_POST["Submit_form"])&&!$_POST["EXP"])$_POST["EXP"]='1e3';
if(!isset($_POST["Submit_form"])&&!$_POST["NEG"])$_POST["NEG"]='-1';
if(!isset($_POST["Submit_form"])&&!$_POST["ZERO"])$_POST["ZERO"]='01';
$_POST["PW"];
if(!isset($_POST["Submit_form"])&&!$_POST["BACK"])$_POST["BACK"]='C:\\dir\\';
if(!isset($_POST["Submit_form"])&&!$_POST["NOUGHT"])$_POST["NOUGHT"]='0';
//==================================================
?>
 <form action="<?php echo $_PAGE["submit_url_path"];?>" method="post">
   <table border="0">
   <tr>
    <td align="right">Question?> end</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["Q"] ?? "") : ($_POST["Q"] ?? "")); ?>" name=Q type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Choice "$\</td>
     <td><input <?php if($_POST["CB"]=="a\"b<c>&d")echo " checked ";?>  value="a&quot;b&lt;c&gt;&amp;d" name=CB type=Checkbox>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Num</td>
     <td><input <?php if($_POST["NUM"]=="3.5")echo " checked ";?>  value="3.5" name=NUM type=Checkbox>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Exp</td>
     <td><input <?php if($_POST["EXP"]=="1e3")echo " checked ";?>  value="1e3" name=EXP type=Radio>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Neg</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["NEG"] ?? "") : ($_POST["NEG"] ?? "")); ?>" name=NEG type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Zero</td>
     <td><input <?php if($_POST["ZERO"]=="01")echo " checked ";?>  value="01" name=ZERO type=Radio>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Heslo</td>
    <td><input value="<?php echo htmlspecialchars($_POST["PW"] ?? ""); ?>" name=PW_A type=Password>
     <b class=error>!</b></td>
    <tr>
     <td align="right">Confirm password</td><td><input value="<?php echo htmlspecialchars($_POST["PW"] ?? ""); ?>" name=PW_B type=Password>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Back\slash</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["BACK"] ?? "") : ($_POST["BACK"] ?? "")); ?>" name=BACK type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">Nought</td>
     <td><input <?php if($_POST["NOUGHT"]=="0")echo " checked ";?>  value="0" name=NOUGHT type=Checkbox>
     <b class=error>!</b></td>
  </tr>
   <tr>
     <td></td><td><input type=Submit value=Submit name=Submit_form> <input type=Reset value=Reset> 
<input type="Button" value="Storno" onclick="javascript: window.close();"> 
</td></tr>
   </table>
 </form>
<?php }?>
<hr>
</div>
</body>
</html>
