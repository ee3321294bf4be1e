<?php
//--- PHP page script setup ---------------------
$_PAGE["title"]="Contact";
$_PAGE["bgcolor"]="#e8e8e8";
$_PAGE["font_face"]="Arial";
$_PAGE["font_size"]="12";
$_PAGE["name_of_script"]="Contact";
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
<div align="Left">
<font style="font-size:<?php echo ($_PAGE["font_size"]+4);?>px;"><b><?php echo $_PAGE["name_of_script"]; ?></b></font><br><br>
<hr>
<?php

include "function.php";

$_VISIBLE_FORM=true;
if(isset($_POST["Submit_form"])){
$_ERROR="";
//-------- Name -- > $_POST["NAME"]
if($_POST["NAME"]=="") $_ERROR.="\n Field Name incorrect.";
$_POST["NAME"]=addslashes($_POST["NAME"]);
//-------- Age -- > $_POST["AGE"]
if(!is_numeric($_POST["AGE"])||intval($_POST["AGE"])<>$_POST["AGE"]) $_ERROR.="\n Field Age incorrect.";
$_POST["AGE"]=(integer)$_POST["AGE"];
//-------- Price -- > $_POST["PRICE"]
if(!is_numeric($_POST["PRICE"])) $_ERROR.="\n Field Price incorrect.";
$_POST["PRICE"]=(float)$_POST["PRICE"];
//-------- Web -- > $_POST["WEB"]
if(!is_www($_POST["WEB"],"r")) $_ERROR.="\n Field Web incorrect.";
$_POST["WEB"]=addslashes($_POST["WEB"]);
//-------- E-mail -- > $_POST["EMAIL"]
if(!is_email($_POST["EMAIL"]))$_ERROR.="\n Field E-mail incorrect.";
$_POST["EMAIL"]=addslashes($_POST["EMAIL"]);
//-------- Phone -- > $_POST["PHONE"]
if(!is_tel($_POST["PHONE"]))$_ERROR.="\n Field Phone incorrect.";
$_POST["PHONE"]=addslashes($_POST["PHONE"]);
//-------- Agree -- > $_POST["AGREE"]
if($_POST["AGREE"]!=true) $_ERROR.="\n Field Agree incorrect.";
$_POST["AGREE"]=(bool)$_POST["AGREE"];
//-------- Confirm -- > $_POST["CONFIRM"]
if($_POST["CONFIRM"]!="yes") $_ERROR.="\n Field Confirm incorrect.";
$_POST["CONFIRM"]=addslashes($_POST["CONFIRM"]);
//-------- IP -- > $_POST["IP"]
if(!is_ip($_POST["IP"]))$_ERROR.="\n Field IP incorrect.";
$_POST["IP"]=addslashes($_POST["IP"]);
//-------- Password -- > $_POST["PASSWORD"]
if($_POST["PASSWORD_A"]==""||$_POST["PASSWORD_A"]<>$_POST["PASSWORD_B"]) $_ERROR.="\n Field Password  incorrect.";
$_POST["PASSWORD_A"]=addslashes($_POST["PASSWORD_A"]);
//-------- Poznámka -- > $_POST["NOTE"]
if($_POST["NOTE"]=="") $_ERROR.="\n Field Poznámka incorrect.";
$_POST["NOTE"]=addslashes($_POST["NOTE"]);
//-------- News -- > $_POST["NEWS"]
if($_POST["NEWS"]!=1) $_ERROR.="\n Field News incorrect.";
$_POST["NEWS"]=addslashes($_POST["NEWS"]);
//-------- Terms -- > $_POST["TERMS"]
if($_POST["TERMS"]!=true) $_ERROR.="\n Field Terms incorrect.";
$_POST["TERMS"]=(bool)$_POST["TERMS"];
//-------- Male -- > $_POST["GENDER"]
if($_POST["GENDER"]!="M") $_ERROR.="\n Field Male incorrect.";
$_POST["GENDER"]=addslashes($_POST["GENDER"]);
//-------- Single -- > $_POST["SINGLE"]
if($_POST["SINGLE"]!=true) $_ERROR.="\n Field  Single incorrect.";
$_POST["SINGLE"]=(bool)$_POST["SINGLE"];
if($_ERROR==""){
//=========== Data validation is correct ===================
 
echo htmlspecialchars($_POST["NAME"] ?? "")."\n";
echo htmlspecialchars($_POST["AGE"] ?? "")."\n";
echo htmlspecialchars($_POST["PRICE"] ?? "")."\n";
echo htmlspecialchars($_POST["WEB"] ?? "")."\n";
echo htmlspecialchars($_POST["EMAIL"] ?? "")."\n";
echo htmlspecialchars($_POST["PHONE"] ?? "")."\n";
echo htmlspecialchars($_POST["AGREE"] ?? "")."\n";
echo htmlspecialchars($_POST["CONFIRM"] ?? "")."\n";
echo htmlspecialchars($_POST["IP"] ?? "")."\n";
echo str_repeat("*",preg_match_all('/[^\x80-\xBF]/',stripslashes($_POST["PASSWORD_A"] ?? "")))."<br>";
echo htmlspecialchars($_POST["NOTE"] ?? "")."\n";
echo htmlspecialchars($_POST["NEWS"] ?? "")."\n";
echo htmlspecialchars($_POST["TERMS"] ?? "")."\n";
echo htmlspecialchars($_POST["GENDER"] ?? "")."\n";
echo htmlspecialchars($_POST["SINGLE"] ?? "")."\n";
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
$_POST["NAME"];
if(!isset($_POST["Submit_form"])&&!$_POST["AGE"])$_POST["AGE"]='30';
$_POST["PRICE"];
if(!isset($_POST["Submit_form"])&&!$_POST["WEB"])$_POST["WEB"]='http://';
$_POST["EMAIL"];
$_POST["PHONE"];
$_POST["AGREE"];
if(!isset($_POST["Submit_form"])&&!$_POST["CONFIRM"])$_POST["CONFIRM"]='yes';
$_POST["IP"];
$_POST["PASSWORD"];
if(!isset($_POST["Submit_form"])&&!$_POST["NOTE"])$_POST["NOTE"]='Hello';
if(!isset($_POST["Submit_form"])&&!$_POST["NEWS"])$_POST["NEWS"]='1';
$_POST["TERMS"];
if(!isset($_POST["Submit_form"])&&!$_POST["GENDER"])$_POST["GENDER"]='M';
$_POST["SINGLE"];
//==================================================
?>
 <form action="<?php echo $_PAGE["submit_url_path"];?>" method="post">
   <table border="0">
   <tr>
    <td align="right">Name</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["NAME"] ?? "") : ($_POST["NAME"] ?? "")); ?>" name=NAME type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Age</td>
    <td><input value="<?php echo htmlspecialchars($_POST["AGE"] ?? ""); ?>" name=AGE type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Price</td>
    <td><input value="<?php echo htmlspecialchars($_POST["PRICE"] ?? ""); ?>" name=PRICE type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Web</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["WEB"] ?? "") : ($_POST["WEB"] ?? "")); ?>" name=WEB type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">E-mail</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["EMAIL"] ?? "") : ($_POST["EMAIL"] ?? "")); ?>" name=EMAIL type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Phone</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["PHONE"] ?? "") : ($_POST["PHONE"] ?? "")); ?>" name=PHONE type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Agree</td>
    <td><input value="<?php echo htmlspecialchars($_POST["AGREE"] ?? ""); ?>" name=AGREE type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Confirm</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["CONFIRM"] ?? "") : ($_POST["CONFIRM"] ?? "")); ?>" name=CONFIRM type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">IP</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["IP"] ?? "") : ($_POST["IP"] ?? "")); ?>" name=IP type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Password</td>
    <td><input value="<?php echo htmlspecialchars($_POST["PASSWORD"] ?? ""); ?>" name=PASSWORD_A type=Password>
     <b class=error>!</b></td>
    <tr>
     <td align="right">Confirm password</td><td><input value="<?php echo htmlspecialchars($_POST["PASSWORD"] ?? ""); ?>" name=PASSWORD_B type=Password>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Poznámka</td>
     <td><textarea  cols="40" rows="4" name=NOTE><?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["NOTE"] ?? "") : ($_POST["NOTE"] ?? "")); ?></textarea>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">News</td>
     <td><input <?php if($_POST["NEWS"]=="1")echo " checked ";?>  value="1" name=NEWS type=Checkbox>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Terms</td>
     <td><input <?php if($_POST["TERMS"]==true)echo " checked ";?> value="true" name=TERMS type=Checkbox>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Male</td>
     <td><input <?php if($_POST["GENDER"]=="M")echo " checked ";?>  value="M" name=GENDER type=Radio>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Single</td>
     <td><input <?php if($_POST["SINGLE"]==true)echo " checked ";?>  value="true" name=SINGLE type=Radio>
     <b class=error>!</b></td>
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
